#pragma once
// Component and state-behaviour types by name, so that scene, prefab and controller files can
// use them. Safe to call more than once.

// The crowd's components, and the engine's.
void registerGameComponents();

#pragma once
// Component and state-behaviour types by name, so that scene, prefab and controller files can
// use them. Safe to call more than once.

// The engine's own components (physics, animation, UI).
void registerEngineComponents();
// The crowd's components, and the engine's.
void registerGameComponents();

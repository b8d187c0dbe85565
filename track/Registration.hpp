#pragma once
// The wall objects' component types by name (with the crowd's and the engine's). Safe to call
// more than once.
void registerTrackComponents();

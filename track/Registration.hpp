#pragma once
// The wall objects' components and the normalised-time state behaviour by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.
void registerTrackComponents();

#pragma once
// The crowd's components and its attack state behaviour by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.
void registerGameComponents();

#pragma once
// The level-flow components by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.
void registerFlowComponents();

#pragma once
// The service managers and trackers by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.
void registerServiceComponents();

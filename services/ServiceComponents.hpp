#pragma once
// Makes the service managers known to scene files by type name.
void registerServiceComponents();

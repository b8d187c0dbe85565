#pragma once
// Makes the level-flow components known to scene files by type name.
void registerFlowComponents();

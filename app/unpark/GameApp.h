// GameApp: wires the engine's services into one running program: scene, frame loop,
// physics, input, UI, renderer (GL window or null backend) and the game's scenes.
#pragma once

#include "app/unpark/AppOptions.h"

// Runs the game as the options say; returns the process exit code.
int RunGame(const AppOptions& options);

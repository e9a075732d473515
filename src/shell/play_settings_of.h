// The player's settings as the screens that play read them. The interpreter keeps a view of its
// own (it sits beside the settings, not above them); the game manager and the game screen copy
// the settings into it at start and again whenever the settings are saved.
#pragma once

#include "interpreter/game_screen_services.h"
#include "persist/user_settings_manager.h"

ADV::Manager::PlaySettings PlaySettingsOf(const ADV::Manager::UserSettingsManager& settings);

# The game's readers of outside files. Layout and creature settings readers are compiled in
# directly: they need nothing of Ogre (only the core's data paths), but live beside the code that
# uses them.
set(game_fuzz ${CMAKE_CURRENT_LIST_DIR})
korv_fuzzer(game_level_file SOURCES ${game_fuzz}/GameLevelFileFuzz.cpp LIBS korvanth_core)
korv_fuzzer(game_config_file SOURCES ${game_fuzz}/ConfigFileFuzz.cpp LIBS korvanth_core)
korv_fuzzer(game_text_table SOURCES ${game_fuzz}/TextTableFuzz.cpp LIBS korvanth_core)
korv_fuzzer(game_campaign_list SOURCES ${game_fuzz}/CampaignListFuzz.cpp LIBS korvanth_core)
korv_fuzzer(game_profile SOURCES ${game_fuzz}/ProfileFuzz.cpp LIBS korvanth_core)
korv_fuzzer(game_options_file SOURCES ${game_fuzz}/OptionsFileFuzz.cpp LIBS korvanth_core)
korv_fuzzer(game_layout_file SOURCES ${game_fuzz}/LayoutFileFuzz.cpp ${PROJECT_SOURCE_DIR}/game/hud/LayoutConfig.cpp
  LIBS korvanth_core)
korv_fuzzer(game_creature_settings
  SOURCES ${game_fuzz}/CreatureSettingsFuzz.cpp ${PROJECT_SOURCE_DIR}/game/creatures/CreatureConfig.cpp
  LIBS korvanth_core)

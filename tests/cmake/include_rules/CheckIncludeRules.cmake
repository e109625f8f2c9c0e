cmake_minimum_required(VERSION 3.24)
# Which of the game's folders each folder may include: the rings of README's "Layout".
# Run as cmake -DROOT=<source tree> -P CheckIncludeRules.cmake; fails naming every include
# against the rules.

# The application's composition sees every folder; core stands below every screen; a screen
# folder sees itself, core/ and server/; server/ and crossgame/ are services.
set(allowed_app       app core server game home social shop crossgame)
set(allowed_core      core server)
set(allowed_server    server core)
set(allowed_crossgame crossgame server)
set(allowed_game      game core server)
set(allowed_home      home core server)
set(allowed_social    social core server)
set(allowed_shop      shop core server)
set(allowed_jni       app core)
set(game_folders app core server crossgame game home social shop)

# Widgets that belong to one screen folder and that screens of other folders show too.
set(shared_widgets
    # The first-play guide's overlay: the game, the item selection and the friends' ranking.
    game/TutorialLayer.h
    game/TutorialLayerDelegate.h
    # The daily-bonus popup: the application, the landing and settings screens and the rankings.
    home/LoginBonusLayer.h
    home/LoginBonusLayerDelegate.h)

set(violations "")
foreach(folder ${game_folders} jni)
  if(folder STREQUAL "jni")
    set(dir ${ROOT}/jni)
  else()
    set(dir ${ROOT}/Classes/${folder})
  endif()
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    file(RELATIVE_PATH shown ${ROOT} ${file})
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"(([a-z]+)/[^\"]*)\".*" "\\2;\\1" parts "${line}")
      list(GET parts 0 target)
      list(GET parts 1 header)
      if(NOT target IN_LIST game_folders OR target IN_LIST allowed_${folder})
        continue()  # engine/ and analytics/ are the platform's; or an allowed ring
      endif()
      if(header IN_LIST shared_widgets AND NOT folder STREQUAL "core")
        continue()
      endif()
      list(APPEND violations "${shown} includes ${header}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes against the folder rules:\n${text}")
endif()

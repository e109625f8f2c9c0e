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

# Includes that wait for their screen to go through the screen door (file, then header).
set(waiting_for_the_door
    # The play screen names the first-launch key through the application's header.
    Classes/core/GameApplication.h app/GameApplication.h
    Classes/game/GameLayer.cpp social/GetFriendLayer.h
    Classes/home/MainLayer.cpp crossgame/CrossGameNetwork.h
    Classes/home/MainLayer.cpp social/GetFriendLayer.h
    Classes/shop/BuyItemLayer.cpp game/LoadingLayer.h
    Classes/shop/BuyItemLayer.cpp social/GetFriendLayer.h
    Classes/shop/BuyItemLayer.cpp social/WorldRankListLayer.h
    # The item selection's push-from values are still declared in its own header.
    Classes/social/WeeklyRankingLayer.h shop/BuyItemLayer.h)

function(is_waiting shown header result)
  set(${result} FALSE PARENT_SCOPE)
  list(LENGTH waiting_for_the_door count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET waiting_for_the_door ${i} file)
    list(GET waiting_for_the_door ${j} target)
    if(file STREQUAL shown AND target STREQUAL header)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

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
      is_waiting(${shown} ${header} waiting)
      if(NOT waiting)
        list(APPEND violations "${shown} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes against the folder rules:\n${text}")
endif()

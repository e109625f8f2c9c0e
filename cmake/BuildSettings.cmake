# The settings of the build: server addresses, API credentials, the analytics key, version
# texts and page addresses. They reach the code through one generated header,
# build_settings/BuildSettings.h, used by linking the INTERFACE target `build_settings`.
# Secrets are checked for their form here but never printed.

set(GAME_SERVER_BASE_URL "https://localhost:8443" CACHE STRING
    "Game server base URL: https, no trailing slash; each operation appends its path")
set(GAME_SERVER_API_USER "velto_plimbo" CACHE STRING "Game server API user")
set(GAME_SERVER_API_PASSWORD "Gs7pQ2xL" CACHE STRING "Game server API password (8 characters; secret)")
set(CROSS_GAME_SERVER_URL "https://localhost:8444" CACHE STRING
    "Cross-game network server base URL: https, no trailing slash; the caller appends /request.do")
set(CROSS_GAME_API_USER "wzrru_slubvuglncn" CACHE STRING "Cross-game network API user")
set(CROSS_GAME_API_PASSWORD "Cg4mN8vR" CACHE STRING
    "Cross-game network API password (8 letters and digits; secret)")
set(ANALYTICS_APP_KEY "DESKTOP0ANALYTICS000" CACHE STRING
    "Analytics application key (20 upper-case letters and digits; secret)")
set(ANALYTICS_APP_VERSION "v_1_97" CACHE STRING "App version text reported to analytics")
set(APP_VERSION_NUMBER "1.97" CACHE STRING
    "The app's numeric version, as the Java side reports it (sent to the game server)")
# The default is where the main job has the local stand-in server write its test authority
# (tools/run_main_job.py), so the desktop build trusts it and nothing else without any setting.
set(CA_BUNDLE_PATH "${CMAKE_BINARY_DIR}/stand-in-server/ca.pem" CACHE STRING
    "CA bundle for HTTPS verification; empty: the system's trusted roots")
set(PRODUCT_PAGE_URL "https://portal.example.com/plimbo-jp" CACHE STRING
    "The product page on the maker's portal")
set(STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.velto.plimbo.jp" CACHE STRING
    "The app's page in the store")
set(MAKER_WEB_SITE_URL "https://www.example.com" CACHE STRING "The maker's web site")
set(PRODUCT_SOCIAL_PAGE_APP_LINK "fb://page/100000000000001" CACHE STRING
    "App link of the product's social-network page")
set(PRODUCT_SOCIAL_PAGE_WEB_URL "https://www.facebook.com/plimbo.example" CACHE STRING
    "Web address of the product's social-network page")
set(MAKER_SOCIAL_PAGE_APP_LINK "fb://page/100000000000002" CACHE STRING
    "App link of the maker's social-network page")
set(MAKER_SOCIAL_PAGE_WEB_URL "https://www.facebook.com/velto.example" CACHE STRING
    "Web address of the maker's social-network page")

# Every value goes into a C++ string literal: quotes, backslashes and line breaks would
# break out of it.
foreach(setting GAME_SERVER_BASE_URL GAME_SERVER_API_USER GAME_SERVER_API_PASSWORD CROSS_GAME_SERVER_URL
                CROSS_GAME_API_USER CROSS_GAME_API_PASSWORD ANALYTICS_APP_KEY ANALYTICS_APP_VERSION
                APP_VERSION_NUMBER CA_BUNDLE_PATH PRODUCT_PAGE_URL STORE_PAGE_URL MAKER_WEB_SITE_URL
                PRODUCT_SOCIAL_PAGE_APP_LINK PRODUCT_SOCIAL_PAGE_WEB_URL MAKER_SOCIAL_PAGE_APP_LINK
                MAKER_SOCIAL_PAGE_WEB_URL)
  if("${${setting}}" MATCHES "[\"\\\\\n\r]")
    message(FATAL_ERROR "${setting} must not contain quotes, backslashes or line breaks")
  endif()
endforeach()

foreach(setting GAME_SERVER_BASE_URL CROSS_GAME_SERVER_URL)
  if(NOT "${${setting}}" MATCHES "^https://[^/]+(/.*[^/])?$")
    message(FATAL_ERROR "${setting} must be an https URL without a trailing slash")
  endif()
endforeach()
if(NOT "${ANALYTICS_APP_KEY}" MATCHES "^[A-Z0-9]+$")
  message(FATAL_ERROR "ANALYTICS_APP_KEY must be upper-case letters and digits")
endif()
string(LENGTH "${ANALYTICS_APP_KEY}" _key_length)
if(NOT _key_length EQUAL 20)
  message(FATAL_ERROR "ANALYTICS_APP_KEY must be 20 characters long")
endif()
string(LENGTH "${GAME_SERVER_API_PASSWORD}" _password_length)
if(NOT _password_length EQUAL 8)
  message(FATAL_ERROR "GAME_SERVER_API_PASSWORD must be 8 characters long")
endif()
if(NOT "${CROSS_GAME_API_PASSWORD}" MATCHES "^[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$")
  message(FATAL_ERROR "CROSS_GAME_API_PASSWORD must be 8 letters and digits")
endif()

set(BUILD_SETTINGS_DIR ${CMAKE_BINARY_DIR}/build_settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${BUILD_SETTINGS_DIR}/BuildSettings.h @ONLY)
add_library(build_settings INTERFACE)
target_include_directories(build_settings INTERFACE ${BUILD_SETTINGS_DIR})

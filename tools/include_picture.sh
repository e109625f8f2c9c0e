#!/bin/sh
# The include picture of the game's folders: "from -> to (count)", then every include that
# is not a screen folder's reach into core/ or server/ (core's own, jni's, and cross-screen).
cd "${1:-.}" || exit 1
grep -rHo '#include "\(app\|core\|server\|game\|home\|social\|shop\|crossgame\)/[^"]*"' Classes jni \
  | sed -E 's#^(Classes/)?([a-z]+)/([^:]*):\#include "([a-z]+)/([^"]*)"#\2 \4 \3 \5#' \
  | awk '$1 != $2' > /tmp/include_picture.$$
echo "== folder -> folder (includes)"
awk '{print $1 " -> " $2}' /tmp/include_picture.$$ | sort | uniq -c | awk '{print $2, $3, $4, "(" $1 ")"}'
echo "== file detail (core/, jni/, and screen folder -> another screen folder or crossgame/)"
awk '$1 == "core" || $1 == "jni" || $1 == "app" || ($2 != "core" && $2 != "server") {print $1 "/" $3 " -> " $2 "/" $4}' \
  /tmp/include_picture.$$ | sort
rm -f /tmp/include_picture.$$

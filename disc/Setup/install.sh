#!/bin/sh
# The disc's extras need nothing installed. This greets the user and, where a
# desktop opener exists, shows the song lyrics from the disc. It takes no
# network connection and writes nothing; options such as --quiet are accepted
# and ignored.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
echo "Velmora extras: nothing needs installing here - enjoy the lyrics!"
if command -v xdg-open >/dev/null 2>&1; then
    xdg-open "$here/../Extras/lyrics.txt"
fi
exit 0

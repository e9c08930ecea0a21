# Print batch of the demo: started by the label window with /bin/sh, in the print folder, with
# the label file's full path as its one argument. A real batch sends the file to the label
# printer; this one copies it into the subfolder "enviadas" of the print folder.
set -eu
pasta=$(dirname -- "$0")
mkdir -p -- "$pasta/enviadas"
cp -- "$1" "$pasta/enviadas/"

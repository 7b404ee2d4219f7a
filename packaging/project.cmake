# Who the project is to the outside, set by the project's owners in this one file: the AppStream
# ids of the two programs (their metainfo files are named after them), the maintainer's address and
# the homepage. Debian's tools read debian/control (Maintainer, Homepage), debian/copyright
# (Upstream-Contact, Source) and debian/watch before any build runs, so those repeat the maintainer
# and the homepage; the package test fails, naming the file, while one of them disagrees with this.
set(KORV_GAME_ID org.example.korvanth)
set(KORV_EDITOR_ID org.example.korvanth.editor)
set(KORV_MAINTAINER "Project Korvanth <korvanth@example.org>")
set(KORV_HOMEPAGE https://korvanth.example.org/)

# The maintainer's name and address apart, as AppStream names the developer and its contact.
string(REGEX REPLACE " *<.*" "" KORV_DEVELOPER "${KORV_MAINTAINER}")
string(REGEX REPLACE ".*<(.*)>.*" "\\1" KORV_CONTACT "${KORV_MAINTAINER}")

"my level.klf" 25 2 0 3
a.klf 9 0 0 0.klf 5 1 0 0
"\"q\\\".klf" 1 1 1 1
"tab\x09.klf" 7 3 3 3
level1.klf 12 1 1 0 extra
"broken 3 3 3 3

level1.klf 120 3 2 3
level2.klf 99999999999 -1 x 3
custom.klf

// demo
block {
 junk

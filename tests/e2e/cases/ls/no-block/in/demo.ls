// demo
block{
block { 
 block {
 time 1.000000;
}

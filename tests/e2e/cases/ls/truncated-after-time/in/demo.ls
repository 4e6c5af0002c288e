// demo
serverversion 15;
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 2.000000;

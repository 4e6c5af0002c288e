block {
 time 12.500000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

// demo
 time 5.000000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
 }
}
block {
}
block {
 time 12.500000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 13.000000;
 updateentity {
  entity 1;
  origin_x 30.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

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
garbage between blocks
block {
 time 2.000000;
 junk at block level
 updateentity {
  entity 1;
 time 9.000000;
}
 updateentity {
  origin_x 1000.000000;
 }
}
block {
 time 3.000000;
}

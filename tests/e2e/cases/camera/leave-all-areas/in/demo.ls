// demo
serverversion 15;
block {
 time 0.500000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 3.000000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 4.000000;
 updateentity {
  entity 1;
  origin_x -50.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

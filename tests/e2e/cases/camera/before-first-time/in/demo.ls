// demo
serverversion 15;
block {
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 updateentity {
  entity 1;
  origin_x 30.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 0.000000;
 updateentity {
  entity 1;
  origin_x 40.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 50.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

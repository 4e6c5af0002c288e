// demo
serverversion 15;
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 50.000000;
  origin_z 50.000000;
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 75.000000;
  origin_y 50.000000;
  origin_z 50.000000;
 }
}
block {
 time 3.000000;
 updateentity {
  entity 1;
  origin_x 150.000000;
  origin_y 50.000000;
  origin_z 50.000000;
 }
}
block {
 time 4.000000;
 updateentity {
  entity 1;
  origin_x 75.000000;
  origin_y 50.000000;
  origin_z 50.000000;
 }
}
block {
 time 5.000000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 50.000000;
  origin_z 50.000000;
 }
}

// demo
serverversion 15;
block {
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 1.500000;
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
  origin_x 128.000000;
  origin_y 900.000000;
  origin_z 40.000000;
 }
}
block {
 time 3.000000;
 updateentity {
  entity 1;
  origin_x -300.000000;
  origin_y 100.000000;
  origin_z 100.000000;
 }
}
block {
 time 4.000000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 1000.000000;
  origin_z 1000.000000;
 }
}
block {
 time 5.000000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 1000.000000;
  origin_z 1000.000000;
 }
}
block {
 time 6.000000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}
block {
 time 7.000000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 1000.000000;
  origin_z 1000.000000;
 }
}
block {
 time 8.000000;
 updateentity {
  entity 1;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

// demo
serverversion 15;
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 107;
 }
 updateentity {
  entity 100;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 1.500000;
 updateentity {
  entity 1;
  origin_x 350.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
 updateentity {
  entity 100;
  origin_x 360.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 350.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 107;
 }
 updateentity {
  entity 101;
  origin_x 360.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.250000;
 updateentity {
  entity 101;
  origin_x 370.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.500000;
 updateentity {
  entity 1;
  origin_x 1000.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

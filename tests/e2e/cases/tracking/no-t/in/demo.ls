// demo
serverversion 15;
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 10;
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 107;
 }
}
block {
 time 2.500000;
 updateentity {
  entity 90;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 3.000000;
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 10;
 }
 updateentity {
  entity 90;
  origin_x 30.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 3.250000;
}
block {
 time 3.500000;
 updateentity {
  entity 91;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 3.750000;
}

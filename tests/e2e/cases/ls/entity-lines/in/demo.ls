// demo
serverversion 15;
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 250.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 107;
 }
}
block {
 time 1.500000;
 updateentity {
  entity 01;
  origin_x 300.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.000000;
 updateentity {
  entity  1;
  origin_x 310.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.500000;
 updateentity {
  entity 1;
  origin_x 260.000000;
  origin_y 10.000000;
  origin_z 10.000000;
 }
}

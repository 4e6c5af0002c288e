// demo
serverversion 15;
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 250.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 10;
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 250.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 107;
 }
 updateentity {
  entity 70;
  origin_x 260.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.250000;
 updateentity {
  entity 70;
  origin_x 320.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.500000;
 updateentity {
  entity 70;
  origin_x 520.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 2.750000;
 updateentity {
  entity 70;
  origin_x 700.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 3.250000;
 updateentity {
  entity 70;
  origin_x 800.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}

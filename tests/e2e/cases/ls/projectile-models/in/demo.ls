// demo
serverversion 15;
block {
 time 0.500000;
 updateentity {
  entity 1;
  origin_x 10.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  frame 10;
 }
}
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
  entity 30;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model "progs/grenade.mdl"
 }
 updateentity {
  entity 31;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl;
 }
 updateentity {
  entity 32;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/grenade.mdl
 }
}
block {
 time 1.500000;
 updateentity {
  entity 32;
  origin_x 30.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model "progs/grenade.mdl"
 }
}
block {
 time 2.000000;
 updateentity {
  entity 33;
  origin_x 20.000000;
  origin_y 10.000000;
  origin_z 10.000000;
grenade.mdl
 }
}
block {
 time 2.500000;
 updateentity {
  entity 33;
  origin_x 30.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}
block {
 time 3.500000;
 updateentity {
  entity 33;
  origin_x 40.000000;
  origin_y 10.000000;
  origin_z 10.000000;
  model progs/missile.mdl
 }
}

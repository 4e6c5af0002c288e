block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 5;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 3.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 4.000000;
 updateentity {
  entity 1;
  origin_x 5;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 5.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 6.000000;
 updateentity {
  entity 1;
  origin_x 5;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 7.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 8.000000;
 updateentity {
  entity 1;
  origin_x 5;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 9.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 10.000000;
 updateentity {
  entity 1;
  origin_x 5;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 11.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 12.000000;
 updateentity {
  entity 1;
  origin_x 5;
  origin_y 10;
  origin_z 10;
 }
}
block {
 time 13.000000;
 updateentity {
  entity 1;
  origin_x 20;
  origin_y 10;
  origin_z 10;
 }
}

// demo recorded on the example level
serverversion 15;
block {
 time 0.000000;
 updateentity {
  entity 1;
  origin_x 40.000000;
  origin_y 60.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 340.000000;
  origin_y 20.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 0.500000;
 updateentity {
  entity 1;
  origin_x 120.000000;
  origin_y 300.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 420.000000;
  origin_y 260.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 1.000000;
 updateentity {
  entity 1;
  origin_x 200.000000;
  origin_y 450.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 500.000000;
  origin_y 410.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 1.500000;
 updateentity {
  entity 1;
  origin_x 300.000000;
  origin_y 250.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 600.000000;
  origin_y 210.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 2.000000;
 updateentity {
  entity 1;
  origin_x 450.000000;
  origin_y 250.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 750.000000;
  origin_y 210.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 2.500000;
 updateentity {
  entity 1;
  origin_x 580.000000;
  origin_y 250.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 880.000000;
  origin_y 210.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 3.000000;
 updateentity {
  entity 1;
  origin_x 760.000000;
  origin_y 260.000000;
  origin_z 40.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 1060.000000;
  origin_y 220.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 3.500000;
 updateentity {
  entity 1;
  origin_x 900.000000;
  origin_y 300.000000;
  origin_z 40.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 1200.000000;
  origin_y 260.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 4.000000;
 updateentity {
  entity 1;
  origin_x 960.000000;
  origin_y 240.000000;
  origin_z 40.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 1260.000000;
  origin_y 200.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 4.500000;
 updateentity {
  entity 1;
  origin_x 700.000000;
  origin_y 250.000000;
  origin_z 30.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 1000.000000;
  origin_y 210.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 5.000000;
 updateentity {
  entity 1;
  origin_x 400.000000;
  origin_y 250.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 700.000000;
  origin_y 210.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 5.500000;
 updateentity {
  entity 1;
  origin_x 128.000000;
  origin_y 256.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 428.000000;
  origin_y 216.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 6.000000;
 updateentity {
  entity 1;
  origin_x -50.000000;
  origin_y 128.000000;
  origin_z 0.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 250.000000;
  origin_y 88.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 6.500000;
 updateentity {
  entity 1;
  origin_x -300.000000;
  origin_y 128.000000;
  origin_z -64.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 0.000000;
  origin_y 88.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 7.000000;
 updateentity {
  entity 1;
  origin_x -400.000000;
  origin_y 200.000000;
  origin_z -64.000000;
  frame 107;
 }
 updateentity {
  entity 7;
  origin_x -100.000000;
  origin_y 160.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
 updateentity {
  entity 42;
  origin_x -370.000000;
  origin_y 190.000000;
  origin_z -44.000000;
  model progs/missile.mdl
 }
}
block {
 time 7.500000;
 updateentity {
  entity 1;
  origin_x -300.000000;
  origin_y 100.000000;
  origin_z -64.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 0.000000;
  origin_y 60.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
 updateentity {
  entity 42;
  origin_x -120.000000;
  origin_y 90.000000;
  origin_z -44.000000;
  model progs/missile.mdl
 }
}
block {
 time 8.000000;
 updateentity {
  entity 1;
  origin_x -100.000000;
  origin_y 100.000000;
  origin_z 0.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 200.000000;
  origin_y 60.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}
block {
 time 8.500000;
 updateentity {
  entity 1;
  origin_x 100.000000;
  origin_y 100.000000;
  origin_z 24.000000;
  frame 12;
 }
 updateentity {
  entity 7;
  origin_x 400.000000;
  origin_y 60.000000;
  origin_z 24.000000;
  model "progs/player.mdl"
 }
}

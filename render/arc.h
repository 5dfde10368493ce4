#pragma once

// myduga (duga = arc): the arc of the ellipse around (xc, yc) with radii Rx, Ry from the
// angle n1M_PI * pi towards n2M_PI * pi (half-turn units), as a dense run of 5-degree
// chords started every 0.18 degrees.
void myduga(double n1M_PI, double n2M_PI, int Rx, int Ry, int xc, int yc, int color);

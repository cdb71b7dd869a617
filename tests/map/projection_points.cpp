// Projects the points on standard input ("lon lat" a line) with the PROJ
// string given as the argument and prints "x y north_angle" for each, so that
// a script can hold the projections against another program's.
#include <cstdio>
#include <string>
#include <variant>

#include "map/projection.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: projection_points PROJ-STRING < points\n", stderr);
        return 2;
    }
    const auto parsed = vivezeru5::map::parseProjection(argv[1]);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    const auto& projection = std::get<vivezeru5::map::Projection>(parsed);
    double longitude = 0;
    double latitude = 0;
    while (std::scanf("%lf %lf", &longitude, &latitude) == 2) {
        const auto point = projection.forward(longitude, latitude);
        if (point) {
            std::printf("%.6f %.6f %.9f\n", point->x, point->y, projection.northAngle(longitude, latitude));
        } else {
            std::printf("none none none\n");
        }
    }
    return 0;
}

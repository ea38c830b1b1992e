/* The straightforward converter the command line is measured against: a
 * version 4 workspace read with fgets/fscanf and written with fprintf, the
 * same bytes as pmxflow-cli convert writes for it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int copy_line(FILE* in, FILE* out) {
    char line[4096];
    if (!fgets(line, sizeof line, in)) return 0;
    return fputs(line, out) >= 0;
}

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    FILE* in = fopen(argv[1], "r");
    FILE* out = fopen(argv[2], "w");
    if (!in || !out) return 2;
    int mark, records;
    if (fscanf(in, "%d %d\n", &mark, &records) != 2 || mark != 480000) return 2;
    fprintf(out, "%d\n%d\n", mark, records);
    for (int r = 0; r < records; ++r) {
        for (int i = 0; i < 3; ++i)
            if (!copy_line(in, out)) return 2; /* title, date, information */
        int serial, code, x, y, interval, pressure, metric, unit, spare, count;
        float target;
        if (fscanf(in, "%d", &serial) != 1) return 2;
        fprintf(out, "%d\n", serial);
        while (fscanf(in, "%d", &code) == 1 && code != 0) fprintf(out, "%d ", code);
        fprintf(out, "0 \n");
        if (fscanf(in, "%d %d %f %d %d %d %d %d %d", &x, &y, &target, &interval, &pressure, &metric, &unit,
                   &spare, &count) != 9)
            return 2;
        fprintf(out, "%d %d\n%f\n%d\n%d\n%d %d\n%d\n%d\n", x, y, target, interval, pressure, metric, unit,
                spare, count);
        for (int i = 0; i < count; ++i) {
            float t, f, p, v;
            if (fscanf(in, "%f %f %f %f", &t, &f, &p, &v) != 4) return 2;
            fprintf(out, "%f %f %f %f\n", t, f, p, v);
        }
        int c = fgetc(in); /* the line end after the last sample */
        if (c != '\n' && c != EOF) ungetc(c, in);
    }
    return fclose(out) == 0 ? 0 : 2;
}

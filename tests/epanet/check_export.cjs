// Reads what pmxflow-cli export-epanet wrote with the EPANET engine:
//   node check_export.cjs PREFIX ID
// The pattern file must be in the pattern editor's form; the [PATTERNS]
// section, pasted into a network whose one junction takes its demand from
// the pattern, must give that junction base × multiplier at every hour of a
// simulation as long as the pattern; the calibration files must read as
// location, hours, value. Prints "ok" and what it checked; exits 1 otherwise.
"use strict";
const fs = require("fs");
const { Project, Workspace, NodeProperty, InitHydOption } = require("epanet-js");

function fail(message) {
  console.error("check_export: " + message);
  process.exit(1);
}

const [prefix, id] = process.argv.slice(2);
if (!prefix || !id) fail("usage: node check_export.cjs PREFIX ID");

const number = /^-?\d+(\.\d+)?$/;

// The pattern editor's file: the heading, a description, one multiplier a line.
const patLines = fs.readFileSync(prefix + ".pat", "utf8").split("\n");
if (patLines[patLines.length - 1] !== "") fail(".pat does not end with a line break");
patLines.pop();
if (patLines[0] !== "EPANET Pattern Data") fail(".pat line 1 is " + JSON.stringify(patLines[0]));
if (!patLines[1] || patLines[1].trim() === "") fail(".pat has no description line");
const multipliers = patLines.slice(2).map((line, k) => {
  if (!number.test(line)) fail(".pat line " + (k + 3) + " is no number: " + JSON.stringify(line));
  return Number(line);
});
if (multipliers.length !== 24 && multipliers.length !== 168) fail(".pat holds " + multipliers.length + " values");

// The [PATTERNS] section as a modeller pastes it.
const section = fs.readFileSync(prefix + "-patterns.inp", "utf8");
const hours = multipliers.length;
const base = 10;
const inp = [
  "[TITLE]",
  "pmxflow export check",
  "[JUNCTIONS]",
  ";ID Elev Demand Pattern",
  `J1 0 ${base} ${id}`,
  "[RESERVOIRS]",
  "R1 100",
  "[PIPES]",
  "P1 R1 J1 1000 300 100 0 Open",
  section,
  "[TIMES]",
  `Duration ${hours}:00`,
  "Hydraulic Timestep 1:00",
  "Pattern Timestep 1:00",
  "Report Timestep 1:00",
  "[OPTIONS]",
  "Units LPS",
  "[END]",
  "",
].join("\n");

(async () => {
  const ws = new Workspace();
  await ws.loadModule();
  const model = new Project(ws);
  ws.writeFile("net.inp", inp);
  model.open("net.inp", "net.rpt", "net.bin");
  const pattern = model.getPatternIndex(id);
  if (model.getPatternLength(pattern) !== hours)
    fail(`the engine read ${model.getPatternLength(pattern)} multipliers, the file has ${hours}`);
  const junction = model.getNodeIndex("J1");
  model.openH();
  model.initH(InitHydOption.NoSave);
  let checked = 0;
  for (;;) {
    const t = model.runH();
    if (t % 3600 === 0 && t < hours * 3600) {
      const hour = t / 3600;
      const demand = model.getNodeValue(junction, NodeProperty.Demand);
      const want = base * multipliers[hour];
      if (Math.abs(demand - want) > 1e-6 * Math.max(1, want))
        fail(`hour ${hour}: the junction's demand is ${demand}, base × multiplier is ${want}`);
      ++checked;
    }
    if (model.nextH() <= 0) break;
  }
  model.closeH();
  model.close();
  if (checked !== hours) fail(`checked ${checked} hours of ${hours}`);

  // Calibration data: ';' comments, then location, decimal hours, value.
  const points = {};
  for (const kind of ["flow", "pressure"]) {
    const lines = fs.readFileSync(`${prefix}-${kind}.dat`, "utf8").split("\n");
    if (lines.pop() !== "") fail(`${kind}.dat does not end with a line break`);
    let last = -1;
    points[kind] = 0;
    lines.forEach((line, k) => {
      if (line.startsWith(";")) return;
      const fields = line.split("\t");
      if (fields.length !== 3 || fields[0] !== id || !number.test(fields[1]) || !number.test(fields[2]))
        fail(`${kind}.dat line ${k + 1} is not location, hours, value: ${JSON.stringify(line)}`);
      const at = Number(fields[1]);
      if (!(at > last)) fail(`${kind}.dat line ${k + 1}: the time does not rise`);
      last = at;
      ++points[kind];
    });
    if (points[kind] === 0) fail(`${kind}.dat holds no measurement`);
  }
  console.log(`ok ${hours} hours, ${points.flow} flows, ${points.pressure} pressures`);
})().catch((e) => fail(String(e && e.stack ? e.stack : e)));

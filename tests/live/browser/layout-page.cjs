// The live page's television view in Debian's headless Chromium, at 1920x1080: the page's
// own files (served from the source folder) with a WebSocket standing in for the program's
// that sends one state, a working time with an overlapping preparation whose pilots
// include an 80-character name. Checks that the digits, the heading and the pilots are
// sized to be read from across the field, that every colour's text meets 4.5:1, that a
// long name ends in an ellipsis inside the screen, that the overlapping group shows with
// its pilots and that nothing falls off the screen. Exit 1 with what failed.
//
//   node layout-page.cjs <node_modules> <chromium> <page folder>
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { createRequire } = require("module");

const [modules, chromium, pageFolder] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");

const longName = "Niccolò Bartolomeo Alessandro Maria D'Agostino della Rovere di Castelnuovo Sud I";
const clock = (group, phase, colour, secondsLeft, pilots) => ({
  round: 3, group, pilots, task: "A10", status: "running", phase,
  phaseName: { it: phase, en: phase }, colour, secondsLeft,
  timeLeft: String(Math.floor(secondsLeft / 60)).padStart(2, "0") + ":" +
            String(secondsLeft % 60).padStart(2, "0"),
  attempt: 0, attempts: 0,
});
const state = {
  current: clock("B", "working_time", "green", 175, ["Anna Rossi", "Bruno Verdi"]),
  overlapping: clock("C", "preparation", "blue", 295,
                     [longName, "Carla Neri", "Dario Bianchi", "Elena Gialli", "Fabio Blu"]),
  next: clock("C", null, "grey", 600, []),
};

const types = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript" };

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "veltaro-live-layout-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");
  }
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: false, pipe: true, args, defaultViewport: null,
  });
  const failures = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      const name = new URL(request.url()).pathname.replace(/^\/$/, "/index.html");
      const file = path.join(pageFolder, path.basename(name));
      if (!fs.existsSync(file)) {
        request.respond({ status: 404, body: "" });
        return;
      }
      request.respond({ status: 200, contentType: types[path.extname(file)],
                        body: fs.readFileSync(file) });
    });
    await page.evaluateOnNewDocument((message) => {
      window.WebSocket = class {
        constructor() {
          setTimeout(() => {
            if (this.onopen) this.onopen();
            this.onmessage({ data: message });
          }, 10);
        }
        close() {}
      };
    }, JSON.stringify(state));
    await page.goto("http://live.test/");
    await page.waitForFunction(() => document.body.dataset.link === "open");
    const seen = await page.evaluate(() => {
      const px = (element) => parseFloat(getComputedStyle(element).fontSize);
      const luminance = (colour) => {
        const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((v) => {
          const c = Number(v) / 255;
          return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const contrast = (a, b) => {
        const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
        return (hi + 0.05) / (lo + 0.05);
      };
      const body = document.body;
      const items = [...document.querySelectorAll("#overlappingPilots li")];
      const long = items[0] || document.getElementById("overlapping");
      const contrasts = {};
      for (const colour of ["blue", "yellow", "red", "green", "orange", "grey"]) {
        body.dataset.colour = colour;
        const style = getComputedStyle(body);
        contrasts[colour] = contrast(style.color, style.backgroundColor);
      }
      body.dataset.colour = "green";
      const link = document.getElementById("link");
      body.dataset.link = "closed";
      contrasts.notice = contrast(getComputedStyle(link).color,
                                  getComputedStyle(link).backgroundColor);
      body.dataset.link = "open";
      const visible = [...document.querySelectorAll("main *")].filter(
        (e) => e.getClientRects().length > 0);
      return {
        time: px(document.getElementById("time")),
        heading: px(document.getElementById("heading")),
        phase: px(document.getElementById("phase")),
        pilots: items[0] ? px(long) : 0,
        contrasts,
        longEllipsized: long.scrollWidth > long.clientWidth &&
                        getComputedStyle(long).textOverflow === "ellipsis",
        longInside: long.getBoundingClientRect().left >= 0 &&
                    long.getBoundingClientRect().right <= innerWidth,
        overlapping: !document.getElementById("overlapping").hidden,
        overlappingPilots: items.map((item) => item.textContent),
        lowest: Math.max(...visible.map((e) => e.getBoundingClientRect().bottom)),
        height: innerHeight,
      };
    });
    // On 1080p: the digits a third of the screen high and more, the heading and the
    // phase some 75 px, the pilots over 50 px.
    if (seen.time < 0.35 * seen.height) failures.push(`the digits at ${seen.time} px`);
    if (seen.heading < 70) failures.push(`the heading at ${seen.heading} px`);
    if (seen.phase < 70) failures.push(`the phase at ${seen.phase} px`);
    if (seen.pilots < 50) failures.push(`the pilots at ${seen.pilots} px`);
    for (const [colour, ratio] of Object.entries(seen.contrasts)) {
      if (ratio < 4.5) failures.push(`${colour}: contrast ${ratio.toFixed(2)}:1`);
    }
    if (!seen.longEllipsized || !seen.longInside) {
      failures.push("the 80-character name is not ellipsized inside the screen");
    }
    if (!seen.overlapping || seen.overlappingPilots[1] !== "Carla Neri") {
      failures.push(`the overlapping group shows ${JSON.stringify(seen.overlappingPilots)}`);
    }
    if (seen.lowest > seen.height) failures.push(`the page runs to ${seen.lowest} px`);
    if (failures.length === 0) {
      console.log("PASS: " + JSON.stringify(seen));
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length > 0) {
    console.log("FAIL: the television view: " + failures.join("; "));
    process.exit(1);
  }
}

main().catch((error) => {
  console.error("layout-page:", error);
  process.exit(1);
});

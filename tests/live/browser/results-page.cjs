// The live page's results view in Debian's headless Chromium, against the results
// fixture (a contest store served as the program serves it): the scores of round 1 are
// entered through the store one after another, and the page, left open on its results
// view, shows a group once every score of it is in and nothing of it before, and the
// teams' ranking as the scoring library makes it, whole on a phone 390 px wide; the
// names, which hold markup, are shown as text. Exit 1 with what failed.
//
//   node results-page.cjs <node_modules> <chromium> <fixture>
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const { spawn } = require("child_process");
const { createRequire } = require("module");

const [modules, chromium, fixturePath] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");

const anna = "Anna <b>Rossi</b>";
const script = "<script>document.title='x'</script>";

// The fixture, with its answers read line by line.
function startFixture() {
  const fixture = spawn(fixturePath, [], { stdio: ["pipe", "pipe", "inherit"] });
  const lines = [];
  const waiters = [];
  readline.createInterface({ input: fixture.stdout }).on("line", (line) => {
    lines.push(line);
    waiters.splice(0).forEach((wake) => wake());
  });
  const answer = (test) => new Promise((resolve, reject) => {
    const look = () => {
      const found = lines.find(test);
      if (found) {
        resolve(found);
      } else {
        waiters.push(look);
      }
    };
    fixture.on("exit", () => reject(new Error("the fixture ended")));
    look();
  });
  const save = async (round, group, pilot, seconds, penalty) => {
    fixture.stdin.write(`save ${round} ${group} ${pilot} ${seconds}${penalty ? " penalty" : ""}\n`);
    const line = await answer((l) => l.endsWith(` ${round} ${group} ${pilot}`));
    if (!line.startsWith("saved")) {
      throw new Error(line);
    }
  };
  return { fixture, answer, save };
}

// What the results view shows: each ranking's rows as their cells' text.
function shownRankings() {
  return [...document.querySelectorAll("#rankings .ranking")].map((ranking) => ({
    title: ranking.querySelector("h2").textContent,
    rows: [...ranking.querySelectorAll("tbody tr")].map((row) =>
      [...row.children].map((cell) => cell.textContent)),
  }));
}

async function main() {
  const { fixture, answer, save } = startFixture();
  const port = Number((await answer((l) => l.startsWith("port "))).split(" ")[1]);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "veltaro-live-results-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");
  }
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: false, pipe: true, args,
  });
  const failures = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    // A phone set to Italian, as the field's are.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, "language", { get: () => "it-IT" });
    });
    await page.goto(`http://127.0.0.1:${port}/#classifica`, { waitUntil: "domcontentloaded" });
    // The contest's view, with nothing ranked yet.
    await page.waitForFunction(() => !document.getElementById("results").hidden &&
      document.getElementById("resultsNote").textContent !== "", { timeout: 30000 });
    const heading = await page.$eval("#resultsHeading", (e) => e.textContent);
    if (heading !== "Coppa <i>Prealpi</i>") {
      failures.push(`the heading reads ${JSON.stringify(heading)}`);
    }
    if ((await page.evaluate(shownRankings)).length !== 0) {
      failures.push("a ranking showed before any group was complete");
    }

    // Group B half entered, with a penalty; then group A whole.
    await save(1, "B", 3, 200, true);
    await save(1, "A", 1, 300);
    await save(1, "A", 2, 150);
    await page.waitForFunction(() => document.querySelectorAll("#rankings tbody tr").length > 0,
                               { timeout: 30000 });
    let rankings = await page.evaluate(shownRankings);
    const rowOf = (name, of = rankings) => of[0].rows.find((row) => row[1] === name);
    const first = rowOf(anna);
    if (!first || first[0] !== "1" || first[2] !== "1000.0") {
      failures.push(`group A complete: ${anna}'s row reads ${JSON.stringify(first)}`);
    }
    if (!rowOf(script) || rowOf(script)[2] !== "500.0") {
      failures.push(`group A complete: the second pilot's row reads ${JSON.stringify(rowOf(script))}`);
    }
    const halfB = rowOf("Carla Neri");
    if (!halfB || halfB[2] !== "" || halfB[3] !== "" || halfB[4] !== "0.0") {
      failures.push(`group B half entered showed ${JSON.stringify(halfB)}`);
    }

    await save(1, "B", 4, 100);
    await page.waitForFunction(() => [...document.querySelectorAll("#rankings tbody tr")]
      .some((row) => row.children[1].textContent === "Carla Neri" &&
                     row.children[2].textContent !== ""), { timeout: 30000 });
    rankings = await page.evaluate(shownRankings);
    const carla = rowOf("Carla Neri");
    if (!carla || carla[2] !== "1000.0−100" || carla[3] !== "100" || carla[4] !== "900.0") {
      failures.push(`group B complete: Carla Neri's row reads ${JSON.stringify(carla)}`);
    }
    const titles = rankings.map((r) => r.title);
    if (JSON.stringify(titles) !==
        JSON.stringify(["Classifica", "Classifica Senior", "Classifica Junior", "Squadre"])) {
      failures.push(`the rankings are ${JSON.stringify(titles)}`);
    }
    // The teams: each its best members' totals (Nord 1000 + 900, Sud 500 + 500).
    const teams = rankings[3].rows;
    const nord = JSON.stringify(["1", "Squadra <u>Nord</u>", `${anna}, Carla Neri`, "1900.0"]);
    if (teams.length !== 2 || JSON.stringify(teams[0]) !== nord ||
        teams[1][0] !== "2" || teams[1][1] !== "Sud" || teams[1][3] !== "1000.0" ||
        teams[1][2].split(", ").sort().join("|") !== ["Dario Bianchi", script].sort().join("|")) {
      failures.push(`the teams read ${JSON.stringify(teams)}`);
    }
    // Markup in a name is text: no element of it, no script run.
    const markup = await page.evaluate(() => ({
      elements: document.querySelectorAll("#results b, #results i, #results u, #results script").length,
      title: document.title,
    }));
    if (markup.elements !== 0 || markup.title !== "Veltaro") {
      failures.push(`a name's markup was rendered: ${JSON.stringify(markup)}`);
    }
    // On a phone held upright the teams' table fits the width, every cell whole and read.
    // (Touch and mobile emulation would reload the page: the width is what lays it out.)
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3 });
    const phone = await page.evaluate(() => {
      const teams = document.querySelector("#rankings .teams");
      teams.scrollIntoView();
      const cells = [...teams.querySelectorAll("td, th")];
      return {
        overflow: teams.scrollWidth - teams.clientWidth,
        clipped: cells.filter((c) => c.scrollWidth > c.clientWidth || c.getBoundingClientRect().right > innerWidth)
          .map((c) => c.textContent),
        smallest: Math.min(...cells.map((c) => parseFloat(getComputedStyle(c).fontSize))),
      };
    });
    if (phone.overflow > 0 || phone.clipped.length > 0 || phone.smallest < 14) {
      failures.push(`the teams on a 390 px phone: ${JSON.stringify(phone)}`);
    }
    if (process.env.VELTARO_LAYOUT_SHOTS) {
      await page.screenshot({ path: path.join(process.env.VELTARO_LAYOUT_SHOTS, "live-teams-390.png") });
    }
    // The round's view again, from the switch.
    await page.click("#viewSwitch");
    await page.waitForFunction(() => document.getElementById("results").hidden &&
      !document.querySelector("main").hidden, { timeout: 10000 });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fixture.stdin.write("quit\n");
  }
  if (failures.length) {
    console.log("FAIL: the live page's results");
    failures.forEach((failure) => console.log("  " + failure));
    process.exit(1);
  }
  console.log("PASS: the results view showed each group of round 1 once its scores were all in," +
              " and the teams, whole on a phone, the names as text");
}

main().catch((error) => {
  console.error("results-page:", error);
  process.exit(1);
});

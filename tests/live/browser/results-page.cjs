// The live page's results view in Debian's headless Chromium, against the results
// fixture (a contest store served as the program serves it): the scores of round 1 are
// entered through the store one after another, and the page, left open on its results
// view, shows a group once every score of it is in and nothing of it before, and the
// teams' ranking as the scoring library makes it, whole on a phone 390 px wide; the
// names, which hold markup, are shown as text. Then, on a contest with a fly-off, the
// fly-off's ranking first, saying whether it decides. Exit 1 with what failed.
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

// The fixture (its contest's rounds and fly-off rounds as arguments), with its answers
// read line by line.
function startFixture(contest = []) {
  const fixture = spawn(fixturePath, contest.map(String), { stdio: ["pipe", "pipe", "inherit"] });
  const lines = [];
  const waiters = [];
  readline.createInterface({ input: fixture.stdout }).on("line", (line) => {
    lines.push(line);
    waiters.splice(0).forEach((wake) => wake());
  });
  let ended = false;
  fixture.on("exit", () => {
    ended = true;
    waiters.splice(0).forEach((wake) => wake());
  });
  const answer = (test) => new Promise((resolve, reject) => {
    const look = () => {
      const found = lines.find(test);
      if (found) {
        resolve(found);
      } else if (ended) {
        reject(new Error("the fixture ended"));
      } else {
        waiters.push(look);
      }
    };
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

// A contest of five rounds and three fly-off rounds (pilots 1 and 3, Carla winning each):
// with two of them complete the fly-off is read first and says it does not decide, the
// preliminary ranking below it that it stands; with the third, that it decides.
async function checkFlyOff(page, failures) {
  const { fixture, answer, save } = startFixture([5, 3]);
  try {
    const port = Number((await answer((l) => l.startsWith("port "))).split(" ")[1]);
    for (let round = 1; round <= 5; ++round) {
      for (let pilot = 1; pilot <= 4; ++pilot) {
        await save(round, pilot <= 2 ? "A" : "B", pilot, 300 - 20 * pilot);
      }
    }
    const flyOffRound = async (round) => {
      await save(round, "F", 1, 100);
      await save(round, "F", 3, 150);
    };
    await flyOffRound(6);
    await flyOffRound(7);
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`http://127.0.0.1:${port}/#classifica`, { waitUntil: "domcontentloaded" });
    const shownAfter = async (rounds) => {
      await page.waitForFunction((rounds) => [...document.querySelectorAll("#rankings h2")]
        .some((h) => h.textContent.startsWith(`Fly-off: ${rounds} `)), { timeout: 30000 }, rounds);
      return page.evaluate(shownRankings);
    };
    const expect = (rankings, flyOffTitle, preliminaryTitle, total) => {
      const [flyOff, preliminary] = rankings;
      if (flyOff.title !== flyOffTitle || preliminary.title !== preliminaryTitle) {
        failures.push(`the fly-off's headings read ${JSON.stringify([flyOff.title, preliminary.title])}`);
      }
      const winner = flyOff.rows[0];
      if (flyOff.rows.length !== 2 || winner[1] !== "Carla Neri" || winner[0] !== "1" ||
          winner[winner.length - 1] !== total) {
        failures.push(`${flyOffTitle}: the fly-off's rows read ${JSON.stringify(flyOff.rows)}`);
      }
      if (preliminary.rows.length !== 4 || preliminary.rows[0][preliminary.rows[0].length - 1] !== "5000.0") {
        failures.push(`${flyOffTitle}: the preliminary rows read ${JSON.stringify(preliminary.rows)}`);
      }
    };
    expect(await shownAfter(2), "Fly-off: 2 round completi, ne servono 3: non decide ancora",
           "Classifica preliminare: vale come classifica della gara", "2000.0");
    await flyOffRound(8);
    expect(await shownAfter(3), "Fly-off: 3 round completi, decide i posti da 1 a 2",
           "Classifica preliminare: dopo i finalisti vale il suo ordine", "3000.0");
  } finally {
    fixture.stdin.write("quit\n");
  }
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

    await checkFlyOff(page, failures);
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
              " and the teams, whole on a phone, the names as text; the fly-off first, saying" +
              " whether it decides");
}

main().catch((error) => {
  console.error("results-page:", error);
  process.exit(1);
});

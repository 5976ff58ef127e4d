// Opens the live page in Debian's headless Chromium and writes what it shows, each time
// it changes, as one JSON line: the page's wall-clock time in ms, the time shown and its
// colour, the phase, the background colour, the state of its WebSocket and whether the
// notice that it is not connected shows. Runs until SIGTERM or its time is up. With
// --shot it takes one screenshot instead and ends; with --reloads it reloads the page
// that many times, each time until it has the program's state, and ends (1 when one
// reload did not get it within 10 s).
//
//   node watch-page.cjs <node_modules> <chromium> <url> <out.jsonl> [seconds]
//   node watch-page.cjs <node_modules> <chromium> <url> --shot <file.png> <width> <height>
//   node watch-page.cjs <node_modules> <chromium> <url> --reloads <count>
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { createRequire } = require("module");

const [modules, chromium, url, out, ...rest] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "veltaro-live-browser-"));
  const args = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");
  }
  // headless: false, since the flag above is the one given; pipe: no debugging port.
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: false, pipe: true, args, defaultViewport: null,
  });
  return { browser, profile };
}

// Opens the page, as a phone does, once the program serves it: a loaded machine may take a
// while to start the program and the browser, so a refused connection is tried again and
// the page is given a minute to arrive.
async function open(page) {
  const until = Date.now() + 60000;
  for (;;) {
    try {
      await page.goto(url, { waitUntil: "domcontentloaded", timeout: 60000 });
      return;
    } catch (error) {
      if (Date.now() > until || !String(error.message).includes("net::")) {
        throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
}

async function shoot(file, width, height) {
  const { browser, profile } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    await open(page);
    await page.waitForFunction(() => document.body.dataset.link === "open");
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.screenshot({ path: file });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function reload(count) {
  const { browser, profile } = await launch();
  try {
    const page = await browser.newPage();
    await open(page);
    for (let i = 0; i <= count; ++i) {
      if (i > 0) {
        await page.reload();
      }
      await page.waitForFunction(() => document.body.dataset.link === "open", { timeout: 10000 })
        .catch(() => { throw new Error(`no state after reload ${i}`); });
    }
    console.log(`the page had the state after each of ${count} reloads`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function watch(seconds) {
  const { browser, profile } = await launch();
  const lines = fs.openSync(out, "a");
  let ending = false;
  const end = async () => {
    if (ending) return;
    ending = true;
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
    process.exit(0);
  };
  process.on("SIGTERM", end);
  setTimeout(end, seconds * 1000);

  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844 });
  await page.exposeFunction("reportShown", (shown) => {
    fs.writeSync(lines, JSON.stringify(shown) + "\n");
  });
  // Before the page's own script runs, so its first change is seen too.
  await page.evaluateOnNewDocument(() => {
    document.addEventListener("DOMContentLoaded", () => {
      let last = "";
      const report = () => {
        const shown = {
          at: Date.now(),
          time: document.getElementById("time").textContent,
          timeColour: getComputedStyle(document.getElementById("time")).color,
          phase: document.getElementById("phase").textContent,
          colour: document.body.dataset.colour,
          background: getComputedStyle(document.body).backgroundColor,
          link: document.body.dataset.link,
          notice: getComputedStyle(document.getElementById("link")).display !== "none"
            ? document.getElementById("link").textContent : "",
        };
        const key = JSON.stringify({ ...shown, at: 0 });
        if (key !== last) {
          last = key;
          window.reportShown(shown);
        }
      };
      new MutationObserver(report).observe(document.body, {
        attributes: true, childList: true, characterData: true, subtree: true,
      });
      report();
    });
  });
  await open(page);
}

const main = out === "--shot" ? shoot(rest[0], Number(rest[1]), Number(rest[2]))
  : out === "--reloads" ? reload(Number(rest[0]))
  : watch(Number(rest[0] || 120));
main.catch((error) => {
  console.error("watch-page:", error);
  process.exit(1);
});

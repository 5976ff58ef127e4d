// The live page: shows each display state the program sends on its WebSocket, and
// opens the socket again whenever it closes, waiting longer after each failure. The
// program sends a state each second; when none has come for two the page says that it
// is not connected and opens the socket again.
"use strict";

window.liveStarted = true;

const english = !(navigator.language || "it").toLowerCase().startsWith("it");
const words = english
  ? { round: "Round", group: "Group", next: "Next", connecting: "Connecting…",
      lost: "NOT CONNECTED", waiting: "Ready", results: "Results", ranking: "Ranking",
      flyOff: "Fly-off", place: "Place", pilot: "Pilot", penalties: "Pen.", total: "Total",
      toRound: "Time", noneYet: "No group has all its scores yet.",
      notValid: "Not a valid contest yet", roundsFlown: "rounds flown:",
      teams: "Teams", team: "Team", members: "Pilots",
      flyOffDecides: "Fly-off: {roundsFlown} rounds complete, it decides places 1 to {finalists}",
      flyOffOpen: "Fly-off: {roundsFlown} rounds complete, {least} needed: it does not decide yet",
      preliminaryAfter: "Preliminary ranking: after the finalists its order stands",
      preliminaryStands: "Preliminary ranking: it stands as the contest's ranking" }
  : { round: "Round", group: "Gruppo", next: "Prossimo", connecting: "Connessione…",
      lost: "NON CONNESSO", waiting: "Pronto", results: "Classifica", ranking: "Classifica",
      flyOff: "Fly-off", place: "Pos.", pilot: "Pilota", penalties: "Pen.", total: "Totale",
      toRound: "Tempo", noneYet: "Nessun gruppo ha ancora tutti i punteggi.",
      notValid: "Gara non ancora valida", roundsFlown: "round completati:",
      teams: "Squadre", team: "Squadra", members: "Piloti",
      flyOffDecides: "Fly-off: {roundsFlown} round completi, decide i posti da 1 a {finalists}",
      flyOffOpen: "Fly-off: {roundsFlown} round completi, ne servono {least}: non decide ancora",
      preliminaryAfter: "Classifica preliminare: dopo i finalisti vale il suo ordine",
      preliminaryStands: "Classifica preliminare: vale come classifica della gara" };
// The results view's address: a television can be pointed at it directly.
const resultsHash = "#classifica";
const colours = new Set(["blue", "yellow", "red", "green", "orange", "grey"]);

function text(id, value) {
  document.getElementById(id).textContent = value;
}

function phaseText(clock) {
  if (!clock.phaseName) {
    return clock.status === "running" ? "" : words.waiting;
  }
  let name = english ? clock.phaseName.en : clock.phaseName.it;
  if (clock.attempts > 0) {
    name += " " + clock.attempt + "/" + clock.attempts;
  }
  return name;
}

function showPilots(id, pilots) {
  document.getElementById(id).replaceChildren(...(pilots || []).map((pilot) => {
    const item = document.createElement("li");
    item.textContent = pilot;
    item.title = pilot;
    return item;
  }));
}

function show(state) {
  const current = state.current;
  text("round", current.round > 0 ? words.round + " " + current.round : "");
  text("group", current.group ? words.group + " " + current.group : "");
  text("task", current.task);
  // What the boards show: the ready time, a round's time left, the count between groups.
  text("time", current.timeLeft);
  text("phase", phaseText(current));
  document.body.dataset.colour = colours.has(current.colour) ? current.colour : "grey";

  const overlapping = document.getElementById("overlapping");
  overlapping.hidden = !state.overlapping;
  if (state.overlapping) {
    text("overlappingLabel", words.group + " " + state.overlapping.group + " " +
         phaseText(state.overlapping));
    text("overlappingTime", state.overlapping.timeLeft);
    showPilots("overlappingPilots", state.overlapping.pilots);
  }

  const next = document.getElementById("next");
  next.hidden = !(state.next && state.next.round > 0) || !!state.overlapping;
  if (!next.hidden) {
    text("nextHeading", words.next + ": " + words.round + " " + state.next.round + ", " +
         words.group + " " + state.next.group);
    showPilots("nextPilots", state.next.pilots);
  }
}

function cell(tag, value, className) {
  const element = document.createElement(tag);
  element.textContent = value;
  if (className) {
    element.className = className;
  }
  return element;
}

// A ranking's heading: the fly-off's says whether it decides yet, and the preliminary
// ranking under it whether it stands.
function rankingTitle(ranking, flyOff) {
  if (ranking.flyOff) {
    // The numbers the program sent, each in its place: "{least}" is flyOff.least.
    return (flyOff.decides ? words.flyOffDecides : words.flyOffOpen)
      .replace(/\{(\w+)\}/g, (whole, name) => String(flyOff[name]));
  }
  if (ranking.class) {
    return words.ranking + " " + ranking.class;
  }
  if (flyOff) {
    return flyOff.decides ? words.preliminaryAfter : words.preliminaryStands;
  }
  return words.ranking;
}

function rankingSection(title, head, body, className) {
  const thead = document.createElement("thead");
  thead.append(head);
  const table = document.createElement("table");
  table.append(thead, body);
  const section = document.createElement("section");
  section.className = className;
  section.append(cell("h2", title), table);
  return section;
}

// One ranking as a table: place, pilot, each round's points (the dropped one marked, a
// round's penalty beside its points), the penalties and the total. Names are text.
function rankingTable(ranking, flyOff) {
  const head = document.createElement("tr");
  head.append(cell("th", words.place), cell("th", words.pilot, "name"));
  for (const round of ranking.rounds) {
    head.append(cell("th", "R" + round.round + " " + round.task));
  }
  // A class after the fly-off has decided: its finalists' fly-off totals beside.
  const flyOffColumn = ranking.rows.some((row) => row.flyOffTotal);
  if (flyOffColumn) {
    head.append(cell("th", words.flyOff));
  }
  head.append(cell("th", words.penalties), cell("th", words.total));
  const body = document.createElement("tbody");
  for (const row of ranking.rows) {
    const line = document.createElement("tr");
    line.append(cell("td", row.place), cell("td", row.pilot, "name"));
    line.lastChild.title = row.pilot;
    row.points.forEach((points, i) => {
      const dropped = i === row.dropped;
      const td = cell("td", dropped ? "(" + points + ")" : points, dropped ? "dropped" : "");
      if (row.penalty[i] > 0) {
        td.append(cell("span", "−" + row.penalty[i], "penalty"));
      }
      line.append(td);
    });
    if (flyOffColumn) {
      line.append(cell("td", row.flyOffTotal || ""));
    }
    line.append(cell("td", row.penalties > 0 ? String(row.penalties) : ""),
                cell("td", row.total, "total"));
    body.append(line);
  }
  return rankingSection(rankingTitle(ranking, flyOff), head, body, "ranking");
}

// The teams' ranking: place, team, the members counted (wrapped on a phone), total.
function teamsTable(teams) {
  const head = document.createElement("tr");
  head.append(cell("th", words.place), cell("th", words.team, "name"),
              cell("th", words.members, "members"), cell("th", words.total));
  const body = document.createElement("tbody");
  for (const team of teams) {
    const line = document.createElement("tr");
    line.append(cell("td", String(team.place)), cell("td", team.team, "name"),
                cell("td", team.members.join(", "), "members"), cell("td", team.total, "total"));
    line.children[1].title = team.team;
    body.append(line);
  }
  return rankingSection(words.teams, head, body, "ranking teams");
}

let results = null;

function showResults(shown) {
  results = shown;
  const rankings = document.getElementById("rankings");
  if (!results) {
    rankings.replaceChildren();
    showView();
    return;
  }
  text("resultsHeading", results.contest || words.results);
  text("resultsNote", results.rankings.length === 0 ? words.noneYet
       : results.valid ? "" : words.notValid + " (" + words.roundsFlown + " " + results.roundsFlown + ")");
  const sections = results.rankings.map((ranking) => rankingTable(ranking, results.flyOff));
  if (results.teams && results.teams.length > 0) {
    sections.push(teamsTable(results.teams));
  }
  rankings.replaceChildren(...sections);
  showView();
}

// The round's view or the results', as the address says; the switch between them only
// while a contest is open.
function showView() {
  const onResults = !!results && location.hash === resultsHash;
  document.getElementById("results").hidden = !onResults;
  document.querySelector("main").hidden = onResults;
  const viewSwitch = document.getElementById("viewSwitch");
  viewSwitch.hidden = !results;
  viewSwitch.textContent = onResults ? words.toRound : words.results;
  viewSwitch.href = onResults ? "#" : resultsHash;
}

addEventListener("hashchange", showView);

const firstDelayMs = 250;
const longestDelayMs = 5000;
// Twice the program's beat: one state missed is no loss, two are.
const silenceMs = 2000;
let delayMs = firstDelayMs;
let socket = null;
let lastStateAt = 0;

function setLink(link) {
  document.body.dataset.link = link;
  text("link", link === "connecting" ? words.connecting : words.lost);
}

function reconnectLater() {
  setTimeout(connect, delayMs);
  delayMs = Math.min(delayMs * 2, longestDelayMs);
}

function connect() {
  if (document.body.dataset.link !== "closed") {
    setLink("connecting");
  }
  const opened = new WebSocket("ws://" + location.host + "/live");
  socket = opened;
  lastStateAt = Date.now();
  opened.onmessage = (event) => {
    let state;
    try {
      state = JSON.parse(event.data);
    } catch (error) {
      return;  // a message that is not a state is passed over; the next one shows
    }
    lastStateAt = Date.now();
    delayMs = firstDelayMs;
    if ("results" in state) {
      showResults(state.results);
      return;
    }
    show(state);
    setLink("open");
  };
  opened.onclose = () => {
    if (socket !== opened) {
      return;
    }
    socket = null;
    setLink("closed");
    reconnectLater();
  };
}

// A program killed, a machine off or a network gone may close nothing: silence says it.
setInterval(() => {
  if (socket && Date.now() - lastStateAt > silenceMs) {
    const silent = socket;
    socket = null;
    silent.onclose = null;
    silent.onmessage = null;
    silent.close();
    setLink("closed");
    reconnectLater();
  }
}, 250);

connect();

// The live page: shows each display state the program sends on its WebSocket, and
// opens the socket again whenever it closes, waiting longer after each failure.
"use strict";

const english = !(navigator.language || "it").toLowerCase().startsWith("it");
const words = english
  ? { round: "Round", group: "Group", next: "Next", connecting: "Connecting…", waiting: "Ready" }
  : { round: "Round", group: "Gruppo", next: "Prossimo", connecting: "Connessione…", waiting: "Pronto" };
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
  }

  const next = document.getElementById("next");
  next.hidden = !(state.next && state.next.round > 0);
  if (!next.hidden) {
    text("nextHeading", words.next + ": " + words.round + " " + state.next.round + ", " +
         words.group + " " + state.next.group);
    const list = document.getElementById("nextPilots");
    list.replaceChildren(...state.next.pilots.map((pilot) => {
      const item = document.createElement("li");
      item.textContent = pilot;
      return item;
    }));
  }
}

const firstDelayMs = 250;
const longestDelayMs = 5000;
let delayMs = firstDelayMs;

function connect() {
  document.body.dataset.link = "connecting";
  text("link", words.connecting);
  const socket = new WebSocket("ws://" + location.host + "/live");
  socket.onopen = () => {
    document.body.dataset.link = "open";
    delayMs = firstDelayMs;
  };
  socket.onmessage = (event) => {
    try {
      show(JSON.parse(event.data));
    } catch (error) {
      // A message that is not a state is passed over; the next one shows.
    }
  };
  socket.onclose = () => {
    document.body.dataset.link = "closed";
    text("link", words.connecting);
    setTimeout(connect, delayMs);
    delayMs = Math.min(delayMs * 2, longestDelayMs);
  };
}

connect();

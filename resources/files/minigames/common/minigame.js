// The frame every packaged minigame shares: the page's size and language from its address, the calls
// to the app (window.nativeBridge.call), the functions the app calls (startGame, finishGame, pauseGame,
// resumeGame), a round with its countdown, and drawing helpers in the pack's style (dark brown outlines,
// warm fills, rounded shapes, the pack's own fonts).
//
// A game calls Minigame.run({...}) with:
//   title, hint: {es, pt, en}          texts of the start card
//   seconds                            length of a round
//   music, tap: sound paths            relative to the game's folder
//   reset(game), update(game, dt), draw(game, ctx), tap(game, x, y)
// and reads game.w, game.h, game.score, game.time (seconds left), game.t (seconds played).
(function () {
  "use strict";

  var OUTLINE = "#4a2a12";
  var query = {};
  location.search.replace(/^\?/, "").split("&").forEach(function (pair) {
    var at = pair.indexOf("=");
    if (at > 0) {
      query[decodeURIComponent(pair.slice(0, at))] = decodeURIComponent(pair.slice(at + 1));
    }
  });
  var lang = query.lang === "pt" || query.lang === "en" ? query.lang : "es";
  function size(value, fallback) {
    var n = parseInt(value, 10);
    return n > 0 && n < 10000 ? n : fallback;
  }

  var TEXTS = {
    score: { es: "Puntos", pt: "Pontos", en: "Score" },
    time: { es: "Tiempo", pt: "Tempo", en: "Time" },
    start: { es: "¡Toca para empezar!", pt: "Toque para começar!", en: "Tap to start!" },
    over: { es: "¡Se acabó!", pt: "Acabou!", en: "Time's up!" },
    paused: { es: "Pausa", pt: "Pausa", en: "Paused" }
  };

  function call(name, params) {
    var text = JSON.stringify({ params: params || {} });
    if (window.nativeBridge && typeof window.nativeBridge.call === "function") {
      window.nativeBridge.call(name, text);
    }
  }

  function text(entry) {
    return entry[lang] || entry.es;
  }

  // Drawing helpers.
  var draw = {
    outline: OUTLINE,
    roundRect: function (ctx, x, y, w, h, r, fill, line) {
      ctx.beginPath();
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
      ctx.fillStyle = fill;
      ctx.fill();
      ctx.lineWidth = line || 4;
      ctx.strokeStyle = OUTLINE;
      ctx.stroke();
    },
    circle: function (ctx, x, y, r, fill, line) {
      ctx.beginPath();
      ctx.arc(x, y, r, 0, Math.PI * 2);
      ctx.fillStyle = fill;
      ctx.fill();
      if (line !== 0) {
        ctx.lineWidth = line || 4;
        ctx.strokeStyle = OUTLINE;
        ctx.stroke();
      }
    },
    ellipse: function (ctx, x, y, rx, ry, fill, line) {
      ctx.beginPath();
      ctx.ellipse(x, y, rx, ry, 0, 0, Math.PI * 2);
      ctx.fillStyle = fill;
      ctx.fill();
      if (line !== 0) {
        ctx.lineWidth = line || 4;
        ctx.strokeStyle = OUTLINE;
        ctx.stroke();
      }
    },
    label: function (ctx, words, x, y, px, fill, align) {
      ctx.font = px + "px 'Londrina Solid', sans-serif";
      ctx.textAlign = align || "center";
      ctx.textBaseline = "middle";
      ctx.lineJoin = "round";
      ctx.lineWidth = Math.max(3, px / 8);
      ctx.strokeStyle = OUTLINE;
      ctx.strokeText(words, x, y);
      ctx.fillStyle = fill || "#ffffff";
      ctx.fillText(words, x, y);
    },
    sky: function (ctx, w, h, top, bottom) {
      var g = ctx.createLinearGradient(0, 0, 0, h);
      g.addColorStop(0, top);
      g.addColorStop(1, bottom);
      ctx.fillStyle = g;
      ctx.fillRect(0, 0, w, h);
    }
  };

  function run(spec) {
    var canvas = document.getElementById("game");
    var ctx = canvas.getContext("2d");
    var game = {
      w: size(query.width, window.innerWidth || 800),
      h: size(query.height, window.innerHeight || 600),
      lang: lang,
      text: text,
      score: 0,
      time: spec.seconds,
      t: 0,
      state: "ready",
      sound: function (path, loop) { call("playSound", { path: path, loop: loop ? "true" : "false" }); },
      random: Math.random
    };
    canvas.width = game.w;
    canvas.height = game.h;
    canvas.style.width = game.w + "px";
    canvas.style.height = game.h + "px";
    var unit = Math.min(game.w, game.h) / 100;
    game.unit = unit;

    function begin() {
      game.score = 0;
      game.time = spec.seconds;
      game.t = 0;
      game.state = "playing";
      spec.reset(game);
      if (spec.music) {
        game.sound(spec.music, true);
      }
      call("progressUpdate", { progress: "0" });
    }

    function end() {
      if (game.state === "over") {
        return;
      }
      game.state = "over";
      call("progressUpdate", { progress: "100" });
      call("gameOver", { score: Math.max(0, Math.floor(game.score)) });
    }

    var last = 0;
    var lastProgress = 0;
    function frame(now) {
      var dt = last ? Math.min(0.1, (now - last) / 1000) : 0;
      last = now;
      if (game.state === "playing") {
        game.t += dt;
        game.time = Math.max(0, spec.seconds - game.t);
        spec.update(game, dt);
        var progress = Math.floor((game.t / spec.seconds) * 4) * 25;
        if (progress !== lastProgress && progress < 100) {
          lastProgress = progress;
          call("progressUpdate", { progress: String(progress) });
        }
        if (game.time <= 0) {
          end();
        }
      }
      spec.draw(game, ctx);
      var bar = unit * 9;
      draw.label(ctx, text(TEXTS.score) + ": " + Math.floor(game.score), unit * 3, bar * 0.6, Math.round(unit * 6),
                 "#f7d13a", "left");
      draw.label(ctx, text(TEXTS.time) + ": " + Math.ceil(game.time), game.w - unit * 3, bar * 0.6,
                 Math.round(unit * 6), "#ffffff", "right");
      if (game.state !== "playing") {
        ctx.fillStyle = "rgba(74, 42, 18, 0.35)";
        ctx.fillRect(0, 0, game.w, game.h);
        var cardW = Math.min(game.w * 0.8, unit * 140);
        draw.roundRect(ctx, (game.w - cardW) / 2, game.h * 0.3, cardW, game.h * 0.4, unit * 6, "#fff4d6", unit * 1.2);
        var heading = game.state === "ready" ? text(spec.title) :
                      game.state === "paused" ? text(TEXTS.paused) : text(TEXTS.over);
        draw.label(ctx, heading, game.w / 2, game.h * 0.42, Math.round(unit * 10), "#f7a531");
        var line = game.state === "ready" ? text(spec.hint) + " " + text(TEXTS.start) :
                   game.state === "over" ? text(TEXTS.score) + ": " + Math.floor(game.score) : "";
        draw.label(ctx, line, game.w / 2, game.h * 0.58, Math.round(unit * 5), "#ffffff");
      }
      requestAnimationFrame(frame);
    }

    canvas.addEventListener("pointerdown", function (event) {
      var box = canvas.getBoundingClientRect();
      var x = (event.clientX - box.left) * (game.w / box.width);
      var y = (event.clientY - box.top) * (game.h / box.height);
      if (game.state === "ready") {
        begin();
        return;
      }
      if (game.state !== "playing") {
        return;
      }
      if (spec.tap(game, x, y) && spec.tapSound) {
        game.sound(spec.tapSound, false);
      }
    });

    // What the app calls.
    window.startGame = function () { begin(); };
    window.finishGame = function () {
      if (game.state === "over") {
        call("gameOver", { score: Math.max(0, Math.floor(game.score)) });
        return;
      }
      end();
    };
    window.pauseGame = function () {
      if (game.state === "playing") {
        game.state = "paused";
      }
    };
    window.resumeGame = function () {
      if (game.state === "paused") {
        game.state = "playing";
        last = 0;
      }
    };
    window.minigame = game;

    spec.reset(game);
    // Ready once the pack's font is there, so that the first picture already has its letters.
    var ready = function () {
      requestAnimationFrame(frame);
      call("gameInit", {});
    };
    if (document.fonts && document.fonts.load) {
      document.fonts.load("20px 'Londrina Solid'").then(ready, ready);
    } else {
      ready();
    }
  }

  window.Minigame = { run: run, draw: draw, call: call };
})();

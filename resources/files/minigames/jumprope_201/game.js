// Saltar la soga: the rope turns; tap to jump, and every jump over the rope is 30 points.
(function () {
  "use strict";
  var d = Minigame.draw;
  var PERIOD = 1.3;
  Minigame.run({
    title: { es: "Saltar la soga", pt: "Pular corda", en: "Jump rope" },
    hint: { es: "Toca para saltar cuando pasa la soga.", pt: "Toque para pular quando a corda passar.",
            en: "Tap to jump as the rope comes." },
    seconds: 25,
    music: "sounds/music.wav",
    tapSound: "sounds/jump.wav",
    reset: function (g) {
      g.phase = 0;
      g.air = 0;
      g.flash = 0;
      g.trip = 0;
    },
    update: function (g, dt) {
      var before = g.phase;
      g.phase = (g.phase + dt / PERIOD) % 1;
      g.air = Math.max(0, g.air - dt);
      g.flash = Math.max(0, g.flash - dt);
      g.trip = Math.max(0, g.trip - dt);
      // The rope passes under the feet at phase 0.5.
      if (before < 0.5 && g.phase >= 0.5) {
        if (g.air > 0) {
          g.score += 30;
          g.flash = 0.4;
        } else {
          g.trip = 0.4;
        }
      }
    },
    tap: function (g) {
      if (g.air > 0) {
        return false;
      }
      g.air = 0.55;
      return true;
    },
    draw: function (g, ctx) {
      d.sky(ctx, g.w, g.h, "#ffe3b0", "#fff4d6");
      ctx.fillStyle = "#f7a531";
      ctx.fillRect(0, g.h * 0.8, g.w, g.h * 0.2);
      ctx.fillStyle = d.outline;
      ctx.fillRect(0, g.h * 0.8, g.w, g.unit * 0.8);
      var cx = g.w / 2, feet = g.h * 0.8, jump = g.air > 0 ? Math.sin((0.55 - g.air) / 0.55 * Math.PI) * g.unit * 14 : 0;
      var left = cx - g.unit * 35, right = cx + g.unit * 35, hands = feet - g.unit * 22;
      var swing = Math.cos(g.phase * Math.PI * 2);
      var ropeY = hands - swing * g.unit * 30;
      var behind = swing > 0;
      function rope() {
        ctx.beginPath();
        ctx.moveTo(left, hands);
        ctx.quadraticCurveTo(cx, ropeY * 2 - hands, right, hands);
        ctx.strokeStyle = "#e8463c";
        ctx.lineWidth = g.unit * 1.2;
        ctx.stroke();
      }
      if (behind) { rope(); }
      [left, right].forEach(function (x) {
        d.roundRect(ctx, x - g.unit * 4, hands - g.unit * 4, g.unit * 8, feet - hands + g.unit * 4, g.unit * 3,
                    "#5aa7e0", g.unit * 0.6);
        d.circle(ctx, x, hands - g.unit * 8, g.unit * 5, "#ffd9a8", g.unit * 0.6);
      });
      var body = feet - jump;
      d.roundRect(ctx, cx - g.unit * 4, body - g.unit * 18, g.unit * 8, g.unit * 13, g.unit * 3,
                  g.trip > 0 ? "#c9741a" : "#7cc443", g.unit * 0.6);
      ctx.strokeStyle = d.outline;
      ctx.lineWidth = g.unit * 1.2;
      ctx.beginPath();
      ctx.moveTo(cx - g.unit * 2, body - g.unit * 5);
      ctx.lineTo(cx - g.unit * 3, body);
      ctx.moveTo(cx + g.unit * 2, body - g.unit * 5);
      ctx.lineTo(cx + g.unit * 3, body);
      ctx.stroke();
      d.circle(ctx, cx, body - g.unit * 23, g.unit * 5.5, "#ffd9a8", g.unit * 0.6);
      if (!behind) { rope(); }
      if (g.flash > 0) {
        d.label(ctx, "+30", cx, body - g.unit * 34, Math.round(g.unit * 7), "#f7d13a");
      }
    }
  });
})();

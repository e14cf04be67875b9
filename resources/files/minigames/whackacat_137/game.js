// Naves abduciendo: flying saucers try to beam up the cats; tap a cat before it is taken (5 points).
(function () {
  "use strict";
  var d = Minigame.draw;
  var SPOTS = 5;
  Minigame.run({
    title: { es: "¡Naves abduciendo!", pt: "Naves abduzindo!", en: "Saucers abducting!" },
    hint: { es: "Salva a los gatos: tócalos.", pt: "Salve os gatos: toque neles.", en: "Save the cats: tap them." },
    seconds: 25,
    music: "sounds/music.wav",
    tapSound: "sounds/save.wav",
    reset: function (g) {
      g.spots = [];
      for (var i = 0; i < SPOTS; i++) {
        g.spots.push({ x: g.w * (i + 0.5) / SPOTS, beam: 0, wait: 0.5 + g.random() * 2 });
      }
      g.stars = [];
      for (var k = 0; k < 30; k++) {
        g.stars.push({ x: g.random() * g.w, y: g.random() * g.h * 0.6 });
      }
    },
    update: function (g, dt) {
      g.spots.forEach(function (s) {
        if (s.beam > 0) {
          s.beam += dt * 0.6;
          if (s.beam >= 1) {
            s.beam = 0;
            s.wait = 0.8 + g.random() * 2;
          }
        } else {
          s.wait -= dt;
          if (s.wait <= 0) {
            s.beam = 0.01;
          }
        }
      });
    },
    tap: function (g, x, y) {
      for (var i = 0; i < g.spots.length; i++) {
        var s = g.spots[i], catY = g.h * 0.85 - s.beam * g.h * 0.5;
        if (s.beam > 0 && Math.abs(x - s.x) < g.unit * 8 && Math.abs(y - catY) < g.unit * 9) {
          s.beam = 0;
          s.wait = 0.8 + g.random() * 2;
          g.score += 5;
          return true;
        }
      }
      return false;
    },
    draw: function (g, ctx) {
      d.sky(ctx, g.w, g.h, "#1f2f5a", "#5a6fa8");
      ctx.fillStyle = "#ffffff";
      g.stars.forEach(function (s) { ctx.fillRect(s.x, s.y, 2, 2); });
      ctx.fillStyle = "#3f7a2e";
      ctx.fillRect(0, g.h * 0.9, g.w, g.h * 0.1);
      g.spots.forEach(function (s) {
        var top = g.h * 0.22, catY = g.h * 0.85 - s.beam * g.h * 0.5;
        if (s.beam > 0) {
          ctx.fillStyle = "rgba(247, 209, 58, 0.4)";
          ctx.beginPath();
          ctx.moveTo(s.x - g.unit * 3, top);
          ctx.lineTo(s.x + g.unit * 3, top);
          ctx.lineTo(s.x + g.unit * 9, g.h * 0.9);
          ctx.lineTo(s.x - g.unit * 9, g.h * 0.9);
          ctx.closePath();
          ctx.fill();
          d.ellipse(ctx, s.x, top, g.unit * 9, g.unit * 3, "#b9ddf7", g.unit * 0.6);
          d.ellipse(ctx, s.x, top - g.unit * 2, g.unit * 4, g.unit * 3, "#7cc443", g.unit * 0.6);
        }
        d.ellipse(ctx, s.x, catY, g.unit * 4.5, g.unit * 3.5, "#f79a31", g.unit * 0.6);
        ctx.beginPath();
        ctx.moveTo(s.x - g.unit * 4, catY - g.unit * 1);
        ctx.lineTo(s.x - g.unit * 3, catY - g.unit * 5.5);
        ctx.lineTo(s.x - g.unit * 1, catY - g.unit * 3);
        ctx.moveTo(s.x + g.unit * 4, catY - g.unit * 1);
        ctx.lineTo(s.x + g.unit * 3, catY - g.unit * 5.5);
        ctx.lineTo(s.x + g.unit * 1, catY - g.unit * 3);
        ctx.fillStyle = "#f79a31";
        ctx.fill();
        ctx.strokeStyle = d.outline;
        ctx.lineWidth = g.unit * 0.5;
        ctx.stroke();
        d.circle(ctx, s.x - g.unit * 1.5, catY - g.unit * 0.5, g.unit * 0.6, d.outline, 0);
        d.circle(ctx, s.x + g.unit * 1.5, catY - g.unit * 0.5, g.unit * 0.6, d.outline, 0);
      });
    }
  });
})();

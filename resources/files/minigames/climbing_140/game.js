// Trepar y atrapar: fruit hangs on both sides of the tree; tap a fruit to catch it (50 points) while the
// climber goes up.
(function () {
  "use strict";
  var d = Minigame.draw;
  var COLOURS = ["#e8463c", "#f7d13a", "#f79a31", "#7cc443"];
  function spawn(g) {
    var side = g.random() < 0.5 ? -1 : 1;
    g.fruit.push({ x: g.w / 2 + side * g.unit * (14 + g.random() * 20), y: -g.unit * 5, r: g.unit * 4,
                   c: COLOURS[Math.floor(g.random() * COLOURS.length)] });
  }
  Minigame.run({
    title: { es: "¡Trepar y atrapar!", pt: "Escalar e pegar!", en: "Climb and catch!" },
    hint: { es: "Toca las frutas para atraparlas.", pt: "Toque as frutas para pegá-las.",
            en: "Tap the fruit to catch it." },
    seconds: 25,
    music: "sounds/music.wav",
    tapSound: "sounds/catch.wav",
    reset: function (g) {
      g.fruit = [];
      g.next = 0;
      g.climb = 0;
    },
    update: function (g, dt) {
      g.climb += dt * g.unit * 10;
      g.next -= dt;
      if (g.next <= 0) {
        spawn(g);
        g.next = 0.6 + g.random() * 0.6;
      }
      g.fruit.forEach(function (f) { f.y += g.unit * 12 * dt; });
      g.fruit = g.fruit.filter(function (f) { return f.y < g.h + g.unit * 5; });
    },
    tap: function (g, x, y) {
      for (var i = g.fruit.length - 1; i >= 0; i--) {
        var f = g.fruit[i];
        if ((x - f.x) * (x - f.x) + (y - f.y) * (y - f.y) < f.r * f.r * 3) {
          g.fruit.splice(i, 1);
          g.score += 50;
          return true;
        }
      }
      return false;
    },
    draw: function (g, ctx) {
      d.sky(ctx, g.w, g.h, "#9fdcff", "#e6f7ff");
      var trunk = g.unit * 14;
      ctx.fillStyle = "#b5733a";
      ctx.fillRect(g.w / 2 - trunk / 2, 0, trunk, g.h);
      ctx.strokeStyle = d.outline;
      ctx.lineWidth = g.unit * 0.8;
      ctx.strokeRect(g.w / 2 - trunk / 2, -10, trunk, g.h + 20);
      var step = g.unit * 12, offset = g.climb % step;
      for (var y = offset - step; y < g.h; y += step) {
        ctx.beginPath();
        ctx.moveTo(g.w / 2 - trunk / 2, y);
        ctx.lineTo(g.w / 2 + trunk / 2, y + g.unit * 3);
        ctx.strokeStyle = "#6b4527";
        ctx.stroke();
      }
      g.fruit.forEach(function (f) {
        d.circle(ctx, f.x, f.y, f.r, f.c, g.unit * 0.6);
        ctx.beginPath();
        ctx.moveTo(f.x, f.y - f.r);
        ctx.lineTo(f.x + g.unit, f.y - f.r - g.unit * 2);
        ctx.strokeStyle = d.outline;
        ctx.lineWidth = g.unit * 0.5;
        ctx.stroke();
      });
      var cy = g.h * 0.65, sway = Math.sin(g.climb / g.unit / 3) * g.unit;
      d.roundRect(ctx, g.w / 2 - g.unit * 4, cy, g.unit * 8, g.unit * 11, g.unit * 3, "#7cc443", g.unit * 0.6);
      d.circle(ctx, g.w / 2, cy - g.unit * 4, g.unit * 5, "#ffd9a8", g.unit * 0.6);
      ctx.strokeStyle = d.outline;
      ctx.lineWidth = g.unit * 1.2;
      ctx.beginPath();
      ctx.moveTo(g.w / 2 - g.unit * 4, cy + g.unit * 2);
      ctx.lineTo(g.w / 2 - g.unit * 7, cy - g.unit * 3 + sway);
      ctx.moveTo(g.w / 2 + g.unit * 4, cy + g.unit * 2);
      ctx.lineTo(g.w / 2 + g.unit * 7, cy - g.unit * 3 - sway);
      ctx.stroke();
    }
  });
})();

// Bola de nieve: every tap pushes the snowball up the hill and it grows; each push is 35 points.
(function () {
  "use strict";
  var d = Minigame.draw;
  Minigame.run({
    title: { es: "Bola de nieve", pt: "Bola de neve", en: "Snowball" },
    hint: { es: "Toca para empujar la bola.", pt: "Toque para empurrar a bola.", en: "Tap to push the ball." },
    seconds: 20,
    music: "sounds/music.wav",
    tapSound: "sounds/push.wav",
    reset: function (g) {
      g.ball = { along: 0.1, r: g.unit * 6, spin: 0 };
      g.flakes = [];
      for (var i = 0; i < 40; i++) {
        g.flakes.push({ x: g.random() * g.w, y: g.random() * g.h, s: 1 + g.random() * 2 });
      }
    },
    update: function (g, dt) {
      g.ball.along = Math.max(0.1, g.ball.along - dt * 0.02);
      g.flakes.forEach(function (f) {
        f.y += f.s * g.unit * 6 * dt;
        if (f.y > g.h) { f.y = -5; f.x = g.random() * g.w; }
      });
    },
    tap: function (g) {
      g.score += 35;
      g.ball.along = Math.min(0.85, g.ball.along + 0.03);
      g.ball.r = Math.min(g.unit * 18, g.ball.r + g.unit * 0.3);
      g.ball.spin += 0.6;
      return true;
    },
    draw: function (g, ctx) {
      d.sky(ctx, g.w, g.h, "#8fc8f0", "#e8f4ff");
      ctx.beginPath();
      ctx.moveTo(0, g.h);
      ctx.lineTo(0, g.h * 0.9);
      ctx.lineTo(g.w, g.h * 0.35);
      ctx.lineTo(g.w, g.h);
      ctx.closePath();
      ctx.fillStyle = "#ffffff";
      ctx.fill();
      ctx.lineWidth = g.unit;
      ctx.strokeStyle = d.outline;
      ctx.stroke();
      for (var i = 0; i < 4; i++) {
        var tx = g.w * (0.15 + i * 0.25), ty = g.h * (0.9 - 0.55 * (0.15 + i * 0.25)) - g.unit * 4;
        ctx.beginPath();
        ctx.moveTo(tx - g.unit * 4, ty);
        ctx.lineTo(tx, ty - g.unit * 12);
        ctx.lineTo(tx + g.unit * 4, ty);
        ctx.closePath();
        ctx.fillStyle = "#4f9a2a";
        ctx.fill();
        ctx.lineWidth = g.unit * 0.6;
        ctx.stroke();
      }
      var x = g.w * g.ball.along, ground = g.h * (0.9 - 0.55 * g.ball.along);
      d.circle(ctx, x, ground - g.ball.r, g.ball.r, "#f2f8ff", g.unit * 0.8);
      ctx.beginPath();
      ctx.arc(x, ground - g.ball.r, g.ball.r * 0.6, g.ball.spin, g.ball.spin + 1.4);
      ctx.strokeStyle = "#bfd4e6";
      ctx.lineWidth = g.unit * 0.8;
      ctx.stroke();
      d.circle(ctx, x - g.ball.r - g.unit * 4, ground - g.unit * 7, g.unit * 3.5, "#ffd9a8", g.unit * 0.6);
      d.roundRect(ctx, x - g.ball.r - g.unit * 7, ground - g.unit * 4, g.unit * 6, g.unit * 4, g.unit, "#e8463c",
                  g.unit * 0.6);
      ctx.fillStyle = "#ffffff";
      g.flakes.forEach(function (f) {
        ctx.beginPath();
        ctx.arc(f.x, f.y, f.s * g.unit * 0.4, 0, Math.PI * 2);
        ctx.fill();
      });
    }
  });
})();

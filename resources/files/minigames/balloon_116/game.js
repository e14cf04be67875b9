// Globitos: balloons float up from the grass; tap one to pop it (100 points).
(function () {
  "use strict";
  var d = Minigame.draw;
  var COLOURS = ["#e8463c", "#f7d13a", "#5aa7e0", "#7cc443", "#f79a31"];
  function spawn(g) {
    g.balloons.push({ x: g.w * (0.1 + g.random() * 0.8), y: g.h + g.unit * 10, r: g.unit * (6 + g.random() * 3),
                      v: g.unit * (10 + g.random() * 10), c: COLOURS[Math.floor(g.random() * COLOURS.length)],
                      sway: g.random() * 6 });
  }
  Minigame.run({
    title: { es: "Globitos", pt: "Balões", en: "Balloons" },
    hint: { es: "Revienta los globos.", pt: "Estoure os balões.", en: "Pop the balloons." },
    seconds: 25,
    music: "./sounds/music.wav",
    reset: function (g) {
      g.balloons = [];
      g.pops = [];
      g.next = 0;
    },
    update: function (g, dt) {
      g.next -= dt;
      if (g.next <= 0) {
        spawn(g);
        g.next = 0.5 + g.random() * 0.5;
      }
      g.balloons.forEach(function (b) {
        b.y -= b.v * dt;
        b.sway += dt * 2;
      });
      g.balloons = g.balloons.filter(function (b) { return b.y > -g.unit * 20; });
      g.pops.forEach(function (p) { p.t += dt; });
      g.pops = g.pops.filter(function (p) { return p.t < 0.4; });
    },
    tap: function (g, x, y) {
      for (var i = g.balloons.length - 1; i >= 0; i--) {
        var b = g.balloons[i], bx = b.x + Math.sin(b.sway) * g.unit * 2;
        if ((x - bx) * (x - bx) + (y - b.y) * (y - b.y) < b.r * b.r * 1.6) {
          g.balloons.splice(i, 1);
          g.pops.push({ x: bx, y: b.y, c: b.c, t: 0 });
          g.score += 100;
          g.sound("./sounds/a.mp3", false);
          return false;
        }
      }
      return false;
    },
    draw: function (g, ctx) {
      d.sky(ctx, g.w, g.h, "#7fd3f7", "#d9f4ff");
      d.ellipse(ctx, g.w * 0.2, g.h * 0.2, g.unit * 12, g.unit * 5, "#ffffff", g.unit * 0.6);
      d.ellipse(ctx, g.w * 0.75, g.h * 0.3, g.unit * 14, g.unit * 6, "#ffffff", g.unit * 0.6);
      ctx.fillStyle = "#8fd14f";
      ctx.fillRect(0, g.h * 0.88, g.w, g.h * 0.12);
      ctx.fillStyle = d.outline;
      ctx.fillRect(0, g.h * 0.88, g.w, g.unit * 0.8);
      g.balloons.forEach(function (b) {
        var bx = b.x + Math.sin(b.sway) * g.unit * 2;
        ctx.beginPath();
        ctx.moveTo(bx, b.y + b.r * 1.2);
        ctx.quadraticCurveTo(bx + g.unit * 2, b.y + b.r * 2, bx, b.y + b.r * 3);
        ctx.strokeStyle = d.outline;
        ctx.lineWidth = g.unit * 0.4;
        ctx.stroke();
        d.ellipse(ctx, bx, b.y, b.r, b.r * 1.2, b.c, g.unit * 0.7);
        d.ellipse(ctx, bx - b.r * 0.35, b.y - b.r * 0.4, b.r * 0.2, b.r * 0.35, "rgba(255,255,255,0.7)", 0);
      });
      g.pops.forEach(function (p) {
        ctx.strokeStyle = p.c;
        ctx.lineWidth = g.unit * 0.8;
        for (var k = 0; k < 8; k++) {
          var a = k * Math.PI / 4, r1 = g.unit * (3 + p.t * 20), r2 = r1 + g.unit * 2;
          ctx.beginPath();
          ctx.moveTo(p.x + Math.cos(a) * r1, p.y + Math.sin(a) * r1);
          ctx.lineTo(p.x + Math.cos(a) * r2, p.y + Math.sin(a) * r2);
          ctx.stroke();
        }
      });
    }
  });
})();
